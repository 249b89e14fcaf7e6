// "UI/Default": UI images and raw images. The graphic's colour (with its canvas groups'
// alpha) arrives as the vertex colour and multiplies the texture and the material's _Color.

uniform sampler2D _MainTex;
uniform vec4 _Color;

#ifdef VERTEX
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = imageCoord(a_UV);
    v_Color = a_Color * _Color;
    gl_Position = objectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color; }
#endif
