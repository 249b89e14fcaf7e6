// "hoverweb/Outline Only": drawn on a copy of an object's mesh at the object's pose, it shows
// only the outline around the object. The back faces (front faces are culled) are pushed out
// by _Outline metres along the smoothed normals, so the shell has no cracks at hard edges; the
// object itself hides the inside of the shell and leaves a rim of that width. _Outline = 0
// shows nothing. _zDepthOffset moves the shell that many metres along the view direction
// (negative: towards the camera, so the rim can show over neighbouring geometry).

uniform float _Outline;
uniform vec4 _OutlineColor;
uniform float _zDepthOffset;

#ifdef VERTEX
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    vec3 n = u_NormalMatrix * a_SmoothNormal;
    float len = length(n);
    if (len > 0.0) world.xyz += n / len * _Outline;
    vec4 view = u_View * world;
    view.z += _zDepthOffset;
    gl_Position = u_Projection * view;
}
#endif

#ifdef FRAGMENT
void main() { o_Color = _OutlineColor; }
#endif
