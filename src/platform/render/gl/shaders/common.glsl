// Shared by every program: the vertex inputs, the per-draw matrices and the scene light.
// Coordinates: world space is left-handed (x right, y up, z forward); u_View takes world
// points into the camera's space, where the camera looks along +z.

uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec3 u_CameraPosition;
uniform vec2 u_ViewportSize;  // the pixels of the view drawn into (one eye's in stereo)

// One directional light and an ambient term (gamma-space colours, as every colour here).
uniform vec3 u_LightDirection;  // the direction the light travels, world space, unit length
uniform vec3 u_LightColor;
uniform vec3 u_AmbientColor;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;         // white when the mesh has no colours
layout(location = 4) in vec3 a_SmoothNormal;  // normals averaged over vertices sharing a position
// The object's place: vertex attributes, so that one draw can place many objects (one per
// instance); a draw of one object sets them as constants. Programs use them by these names.
layout(location = 5) in mat4 a_Model;         // locations 5 to 8
layout(location = 9) in mat3 a_NormalMatrix;  // 9 to 11: object normals to world normals
#define u_Model a_Model
#define u_NormalMatrix a_NormalMatrix

// Textures keep their top row first (as image files and page frames do), so the row GL
// calls t = 0 is the top of the image: flip v instead of flipping every uploaded frame.
vec2 imageCoord(vec2 uv) { return vec2(uv.x, 1.0 - uv.y); }

vec4 objectToClip(vec3 p) { return u_Projection * (u_View * (u_Model * vec4(p, 1.0))); }

// The varyings of textured programs: image coordinates and a colour.
out vec2 v_UV;
out vec4 v_Color;

// The whole vertex stage of a textured surface: image coordinates, the vertex colour times
// `tint`, the clip position.
void emitTextured(vec4 tint) {
    v_UV = imageCoord(a_UV);
    v_Color = a_Color * tint;
    gl_Position = objectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
#endif
