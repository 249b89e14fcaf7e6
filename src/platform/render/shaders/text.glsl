// "UI/Text": glyphs from a signed-distance atlas page (red channel: 0.5 on the outline, more
// inside) in the text's colour. The glyph's cover of each pixel is the mean of four samples
// at the corners of a square half a pixel wide, each smoothed over half a pixel, so text
// stays sharp when large and a stroke thinner than a pixel (small or distant text) shows
// grey wherever it falls rather than vanishing between pixel centres.

uniform sampler2D _MainTex;  // a distance page of the glyph atlas
uniform vec4 _Color;

#ifdef VERTEX
void main() { emitTextured(_Color); }
#endif

#ifdef FRAGMENT
float cover(vec2 uv, float width) {
    return clamp((texture(_MainTex, uv).r - 0.5) / width + 0.5, 0.0, 1.0);
}

void main() {
    vec2 dx = dFdx(v_UV) * 0.25, dy = dFdy(v_UV) * 0.25;
    // Half the distance's change over one pixel.
    float width = max(fwidth(texture(_MainTex, v_UV).r) * 0.5, 1e-4);
    float coverage = 0.25 * (cover(v_UV - dx - dy, width) + cover(v_UV + dx - dy, width) +
                             cover(v_UV - dx + dy, width) + cover(v_UV + dx + dy, width));
    o_Color = vec4(v_Color.rgb, v_Color.a * coverage);
}
#endif
