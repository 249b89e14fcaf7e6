// The sky behind cameras that clear to the skybox: a gradient from the ground colour below
// the horizon through a pale horizon to the sky colour overhead, by view direction. Drawn as
// one triangle that covers the screen, at the far plane.

uniform mat4 u_InverseViewProjection;
uniform vec3 u_SkyColor;
uniform vec3 u_HorizonColor;
uniform vec3 u_GroundColor;

#ifdef VERTEX
out vec3 v_Direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_InverseViewProjection * vec4(corner, 1.0, 1.0);
    v_Direction = far.xyz / far.w - u_CameraPosition;
    gl_Position = vec4(corner, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_Direction;
void main() {
    float y = normalize(v_Direction).y;
    vec3 c = y >= 0.0 ? mix(u_HorizonColor, u_SkyColor, pow(y, 0.5))
                      : mix(u_HorizonColor, u_GroundColor, pow(-y, 0.3));
    o_Color = vec4(c, 1.0);
}
#endif
