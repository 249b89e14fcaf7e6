// "hoverweb/Gizmo Handle" and "hoverweb/Gizmo Handle Transparent": the gizmo's handles in one
// flat colour, _Color. Their depth is pulled into the nearest hundredth of the depth range, so
// the handles draw over the objects they sit in or behind (a gizmo inside a selected object
// stays visible and can be grabbed where it is seen), while they still hide one another in
// their true order.

uniform vec4 _Color;

#ifdef VERTEX
void main() {
    vec4 clip = objectToClip(a_Position);
    // Clip depth z/w from [-1, 1] to [-1, -0.98], kept linear in clip space.
    clip.z = mix(-clip.w, clip.z, 0.01);
    gl_Position = clip;
}
#endif

#ifdef FRAGMENT
void main() { o_Color = _Color; }
#endif
