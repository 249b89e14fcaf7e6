// "hoverweb/Reticle Dot": the gaze dot. Its mesh is a unit template in the reticle's local
// space: a fan with the centre at (0, 0, 1) and the rim on the unit circle at z = 1. The dot
// is placed _DistanceInMeters along the reticle's local z axis with a diameter of
// _Diameter x _DistanceInMeters metres (the reticle hands over a diameter per metre of
// distance).
//
// It is drawn as a ring in _Color between dark edges, so it shows on light and dark pages
// alike, with its middle left open, so what it points at (a key and its label) stays in
// sight. A dwell under way (_Dwell, 0 to 1) fills the ring clockwise from the top in
// _DwellColor.

uniform vec4 _Color;
uniform vec4 _DwellColor;
uniform float _Diameter;
uniform float _DistanceInMeters;
uniform float _Dwell;

const float kTwoPi = 6.2831855;

#ifdef VERTEX
out vec2 v_Unit;  // the unit template's position: 0 at the centre, 1 on the rim
void main() {
    float radius = 0.5 * _Diameter * _DistanceInMeters;
    v_Unit = a_Position.xy;
    gl_Position = objectToClip(vec3(a_Position.xy * radius, a_Position.z * _DistanceInMeters));
}
#endif

#ifdef FRAGMENT
in vec2 v_Unit;
void main() {
    float r = length(v_Unit);
    // Open middle, dark inner edge, the ring, dark outer edge.
    if (r < 0.5) discard;
    vec4 edge = vec4(0.0, 0.0, 0.0, 0.75 * _Color.a);
    if (r < 0.6 || r > 0.88) {
        o_Color = edge;
        return;
    }
    // Clockwise from the top, as seen by the viewer (the reticle looks along +z).
    float turn = atan(v_Unit.x, v_Unit.y) / kTwoPi;
    if (turn < 0.0) turn += 1.0;
    o_Color = (_Dwell > 0.0 && turn <= _Dwell) ? vec4(_DwellColor.rgb, _Color.a) : _Color;
}
#endif
