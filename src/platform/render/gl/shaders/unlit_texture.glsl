// "Unlit/Texture" and "Unlit/Transparent" (the same colour; the blending differs): _MainTex
// tinted by _Color and the vertex colour, without light.

uniform sampler2D _MainTex;
uniform vec4 _Color;

#ifdef VERTEX
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = imageCoord(a_UV);
    v_Color = a_Color;
    gl_Position = objectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Color; }
#endif
