// "UI/Text": glyphs from a signed-distance atlas page (red channel: 0.5 on the outline, more
// inside) in the text's colour. The edge is smoothed over one screen pixel, so text stays
// sharp at any size and distance.

uniform sampler2D _MainTex;  // a distance page of the glyph atlas
uniform vec4 _Color;

#ifdef VERTEX
void main() { emitTextured(_Color); }
#endif

#ifdef FRAGMENT
void main() {
    float distance = texture(_MainTex, v_UV).r;
    float width = max(fwidth(distance), 1e-4);
    float coverage = clamp((distance - 0.5) / width + 0.5, 0.0, 1.0);
    o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
}
#endif
