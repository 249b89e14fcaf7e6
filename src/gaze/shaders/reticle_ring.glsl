// "hoverweb/Reticle Ring": the gaze ring. Its mesh is a unit template: pairs of vertices on
// the unit circle, z = 0 for the inner edge and z = 1 for the outer edge. The ring is placed
// _DistanceInMeters along the reticle's local z axis, the inner edge on a circle of diameter
// _InnerDiameter and the outer edge on one of _OuterDiameter (both in metres already), in
// _Color.

uniform vec4 _Color;
uniform float _InnerDiameter;
uniform float _OuterDiameter;
uniform float _DistanceInMeters;

#ifdef VERTEX
void main() {
    float radius = 0.5 * mix(_InnerDiameter, _OuterDiameter, a_Position.z);
    gl_Position = objectToClip(vec3(a_Position.xy * radius, _DistanceInMeters));
}
#endif

#ifdef FRAGMENT
void main() { o_Color = _Color; }
#endif
