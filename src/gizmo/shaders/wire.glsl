// "hoverweb/Gizmo Wire": the wireframe of a selected object, all its wires in one mesh in the
// object's own space. Every vertex is one side of a ribbon point: a_Position the point,
// a_Normal the direction of the polyline there (next point minus previous point, object
// space), a_UV.x the distance along the polyline (0 to 1) and a_UV.y the signed half width in
// metres. The ribbon is turned to face the camera here, so the mesh stays valid for every
// camera and pose and is built again only when the object's mesh changes. Colours blend as
// "Particles/Multiply (Double)" does: 2 x source x destination, the vertex colour faded
// towards mid grey by its alpha.

#ifdef VERTEX
void main() {
    vec3 p = (u_Model * vec4(a_Position, 1.0)).xyz;
    vec3 tangent = mat3(u_Model) * a_Normal;
    vec3 side = cross(tangent, u_CameraPosition - p);
    if (dot(side, side) < 1e-24) {
        // Seen exactly end-on (or a point): any direction across the line will do.
        vec3 along = dot(tangent, tangent) > 0.0 ? tangent : u_CameraPosition - p;
        side = cross(along, abs(along.y) < 0.9 * length(along) ? vec3(0, 1, 0) : vec3(1, 0, 0));
    }
    p += normalize(side) * a_UV.y;
    v_UV = vec2(a_UV.x, a_UV.y > 0.0 ? 1.0 : 0.0);
    v_Color = a_Color;
    gl_Position = u_Projection * (u_View * vec4(p, 1.0));
}
#endif

#ifdef FRAGMENT
void main() { o_Color = mix(vec4(0.5), vec4(v_Color.rgb, 1.0), v_Color.a); }
#endif
