// "hoverweb/Radial Cutout": a radial fill. _Cutoff is the filled fraction (0 = empty,
// 1 = full): the fill starts at twelve o'clock and runs clockwise around the centre of the
// texture; the part beyond _Cutoff is cut away.

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;

const float kTwoPi = 6.2831855;

#ifdef VERTEX
out vec2 v_Around;  // position around the centre, +y up, +x right
void main() {
    emitTextured(_Color);
    v_Around = a_UV - vec2(0.5);
}
#endif

#ifdef FRAGMENT
in vec2 v_Around;
void main() {
    float turn = atan(v_Around.x, v_Around.y) / kTwoPi;  // 0 at the top, clockwise
    if (turn < 0.0) turn += 1.0;
    if (_Cutoff <= 0.0 || turn > _Cutoff) discard;
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
#endif
