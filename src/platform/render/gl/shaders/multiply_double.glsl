// "Particles/Multiply (Double)": darkens or brightens what lies behind. The blend stage
// computes destination x source x 2, so a source of mid grey (0.5) leaves the background as it
// is, white doubles it and black makes it black. The source is the vertex colour times
// _MainTex, faded towards mid grey by its alpha.

uniform sampler2D _MainTex;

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
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    o_Color = mix(vec4(0.5), vec4(c.rgb, 1.0), c.a);
}
#endif
