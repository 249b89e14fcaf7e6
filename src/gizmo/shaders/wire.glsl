// "hoverweb/Gizmo Wire": the wireframe of a selected object, all its wires in one mesh in the
// object's own space (gizmo/wireframe_mesh.h): the object's triangles, each corner with its
// barycentric unit vector in a_Normal, the triangle's edges as a bit mask in a_UV.x (bit i:
// the edge facing corner i is drawn; bit i + 3: it is on the mesh's border) and half the line
// width in metres in a_UV.y. Each pixel of a triangle is painted with the part of the nearest
// drawn line that covers it: a line facing the camera, as wide on screen as a ribbon of that
// width at the pixel's depth, whose half beyond the edge the neighbouring triangle paints (on
// the border, with no neighbour, the whole width lies inside), and taking at most the outer
// part of the triangle. Edges are filtered over a pixel.
// Colours blend as "Particles/Multiply (Double)" does: 2 x source x destination, the vertex
// colour faded towards mid grey (which leaves the destination as it is) by its alpha and by
// the line's cover of the pixel.

#ifdef VERTEX
out vec3 v_Barycentric;
flat out int v_Edges;
flat out float v_HalfWidth;

void main() {
    vec4 view = u_View * (u_Model * vec4(a_Position, 1.0));
    // A hair nearer along the line of sight, which leaves the point where it is on screen:
    // the lines lie on the object's own triangles and must win the depth test against them.
    view.xyz *= 1.0 - 5e-4;
    gl_Position = u_Projection * view;
    v_Barycentric = a_Normal;
    v_Edges = int(a_UV.x + 0.5);
    v_HalfWidth = a_UV.y;
    v_Color = a_Color;
    v_UV = a_UV;
}
#endif

#ifdef FRAGMENT
// The share of a triangle's height, from an edge, that the edge's line may take.
const float kMostOfTheTriangle = 0.15;

in vec3 v_Barycentric;
flat in int v_Edges;
flat in float v_HalfWidth;

void main() {
    // Half the line's width in pixels at this depth (gl_FragCoord.w is 1 / clip w).
    float halfWidth = v_HalfWidth * u_Projection[1][1] * gl_FragCoord.w * 0.5 * u_ViewportSize.y;
    // The distance in pixels to each edge, from how fast the barycentric falls towards it.
    vec3 slope = sqrt(dFdx(v_Barycentric) * dFdx(v_Barycentric) +
                      dFdy(v_Barycentric) * dFdy(v_Barycentric));
    vec3 distance = v_Barycentric / max(slope, vec3(1e-12));
    float cover = 0.0;
    for (int i = 0; i < 3; ++i) {
        if ((v_Edges & (1 << i)) == 0) continue;
        // The overlap of the pixel's span across the line with the line's span.
        float d = distance[i];
        float h = (v_Edges & (8 << i)) != 0 ? 2.0 * halfWidth : halfWidth;
        // A line takes at most the outer part of its triangle, so a mesh whose triangles are
        // small beside the wire's width still shows them rather than a solid colour.
        h = min(h, kMostOfTheTriangle / max(slope[i], 1e-12));
        cover = max(cover, clamp(min(d + 0.5, h) - max(d - 0.5, -h), 0.0, 1.0));
    }
    if (cover <= 0.0) discard;
    o_Color = mix(vec4(0.5), vec4(v_Color.rgb, 1.0), v_Color.a * cover);
}
#endif
