// "hoverweb/Reticle Dot": the gaze dot. Its mesh is a unit template in the reticle's local
// space: a fan with the centre at (0, 0, 1) and the rim on the unit circle at z = 1. The dot
// is placed _DistanceInMeters along the reticle's local z axis with a diameter of
// _Diameter x _DistanceInMeters metres (the reticle hands over a diameter per metre of
// distance), in _Color.

uniform vec4 _Color;
uniform float _Diameter;
uniform float _DistanceInMeters;

#ifdef VERTEX
void main() {
    float radius = 0.5 * _Diameter * _DistanceInMeters;
    gl_Position = objectToClip(vec3(a_Position.xy * radius, a_Position.z * _DistanceInMeters));
}
#endif

#ifdef FRAGMENT
void main() { o_Color = _Color; }
#endif
