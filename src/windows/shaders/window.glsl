// "hoverweb/Window": the surfaces of a browser window (its page, panels and images), with
// the five appearance sliders of the window's settings panel.
//
// Slider value v (0 to 1) writes:
//   _Alpha      = 1 - v             the amount of TRANSPARENCY: output alpha = 1 - _Alpha,
//                                   so v = 1 is opaque and v = 0 invisible, the same way the
//                                   window's UI elements follow the slider (their alpha = v)
//   _Hue        = (v - 0.5) * 720   degrees added to every colour's hue (0 = unchanged)
//   _Brightness = (v - 0.5) * 2     added to red, green and blue (0 = unchanged)
//   _Contrast   = (v + 0.5) * 1.33  spread around mid grey, relative to 1.33 (unchanged)
//   _Saturation = (v + 0.5) * 1.33  distance from grey, relative to 1.33 (unchanged)
// At v = 0.5 (0, 0, 1.33, 1.33) the page is drawn exactly as it is.

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Alpha;
uniform float _Hue;
uniform float _Brightness;
uniform float _Contrast;
uniform float _Saturation;

const float kNeutral = 1.33;

#ifdef VERTEX
void main() { emitTextured(_Color); }
#endif

#ifdef FRAGMENT

vec3 rgbToHsv(vec3 c) {
    float maxC = max(c.r, max(c.g, c.b));
    float minC = min(c.r, min(c.g, c.b));
    float delta = maxC - minC;
    float h = 0.0;
    if (delta > 0.0) {
        if (maxC == c.r) {
            h = (c.g - c.b) / delta;
        } else if (maxC == c.g) {
            h = (c.b - c.r) / delta + 2.0;
        } else {
            h = (c.r - c.g) / delta + 4.0;
        }
        h = fract(h / 6.0);
    }
    float s = maxC > 0.0 ? delta / maxC : 0.0;
    return vec3(h, s, maxC);
}

vec3 hsvToRgb(vec3 c) {
    vec3 k = clamp(abs(fract(c.x + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return c.z * mix(vec3(1.0), k, c.y);
}

void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    vec3 rgb = c.rgb;
    if (_Hue != 0.0) {
        vec3 hsv = rgbToHsv(rgb);
        hsv.x = fract(hsv.x + _Hue / 360.0);
        rgb = hsvToRgb(hsv);
    }
    float grey = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    rgb = mix(vec3(grey), rgb, _Saturation / kNeutral);
    rgb = (rgb - 0.5) * (_Contrast / kNeutral) + 0.5;
    rgb += _Brightness;
    o_Color = vec4(clamp(rgb, 0.0, 1.0), c.a * clamp(1.0 - _Alpha, 0.0, 1.0));
}
#endif
