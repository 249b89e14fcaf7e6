// "Unlit/Texture", "Unlit/Transparent" and "UI/Default" (the same colour; blending and culling
// differ): _MainTex tinted by _Color and the vertex colour, without light. UI images and raw
// images bring the graphic's colour (with its canvas groups' alpha) as the vertex colour.

uniform sampler2D _MainTex;
uniform vec4 _Color;

#ifdef VERTEX
void main() { emitTextured(_Color); }
#endif

#ifdef FRAGMENT
void main() { o_Color = texture(_MainTex, v_UV) * v_Color; }
#endif
