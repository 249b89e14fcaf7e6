// "hoverweb/Reticle Ring": the gaze ring. Its mesh is a unit template: pairs of vertices on
// the unit circle, z = 0 for the inner edge and z = 1 for the outer edge. The ring is placed
// _DistanceInMeters along the reticle's local z axis, the inner edge on a circle of diameter
// _InnerDiameter and the outer edge on one of _OuterDiameter (both in metres already), in
// _Color between dark edges (a fifth of its width each), so it shows on light and dark
// backgrounds alike. A dwell under way (_Dwell, 0 to 1) fills it clockwise from the top in
// _DwellColor.

uniform vec4 _Color;
uniform vec4 _DwellColor;
uniform float _InnerDiameter;
uniform float _OuterDiameter;
uniform float _DistanceInMeters;
uniform float _Dwell;

const float kTwoPi = 6.2831855;

#ifdef VERTEX
out vec3 v_Unit;  // the template's position: direction on the unit circle, 0 inner to 1 outer
void main() {
    float radius = 0.5 * mix(_InnerDiameter, _OuterDiameter, a_Position.z);
    v_Unit = a_Position;
    gl_Position = objectToClip(vec3(a_Position.xy * radius, _DistanceInMeters));
}
#endif

#ifdef FRAGMENT
in vec3 v_Unit;
void main() {
    if (v_Unit.z < 0.2 || v_Unit.z > 0.8) {
        o_Color = vec4(0.0, 0.0, 0.0, 0.75 * _Color.a);
        return;
    }
    float turn = atan(v_Unit.x, v_Unit.y) / kTwoPi;  // 0 at the top, clockwise
    if (turn < 0.0) turn += 1.0;
    o_Color = (_Dwell > 0.0 && turn <= _Dwell) ? vec4(_DwellColor.rgb, _Color.a) : _Color;
}
#endif
