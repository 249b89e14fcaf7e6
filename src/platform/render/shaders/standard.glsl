// "Standard": the default lit surface. Colour = _MainTex x _Color x vertex colour, lit by the
// scene's directional light (Lambert diffuse plus a Blinn-Phong highlight whose size and
// strength follow _Glossiness) over the ambient colour.

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Glossiness;

#ifdef VERTEX
out vec3 v_WorldPosition;
out vec3 v_Normal;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = imageCoord(a_UV);
    v_Color = a_Color;
    gl_Position = u_Projection * (u_View * world);
}
#endif

#ifdef FRAGMENT
in vec3 v_WorldPosition;
in vec3 v_Normal;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 toLight = -u_LightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = exp2(1.0 + 10.0 * _Glossiness);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) : 0.0;
    vec3 lit = albedo.rgb * (u_AmbientColor + u_LightColor * diffuse) +
               u_LightColor * specular * 0.25 * _Glossiness;
    o_Color = vec4(min(lit, vec3(1.0)), albedo.a);
}
#endif
