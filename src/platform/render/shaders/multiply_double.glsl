// "Particles/Multiply (Double)": darkens or brightens what lies behind. The blend stage
// computes destination x source x 2, so a source of mid grey (0.5) leaves the background as it
// is, white doubles it and black makes it black. The source is the vertex colour times
// _MainTex, faded towards mid grey by its alpha.

uniform sampler2D _MainTex;

#ifdef VERTEX
void main() { emitTextured(vec4(1.0)); }
#endif

#ifdef FRAGMENT
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    o_Color = mix(vec4(0.5), vec4(c.rgb, 1.0), c.a);
}
#endif
