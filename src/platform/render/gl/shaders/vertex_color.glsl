// "hoverweb/Vertex Color": line renderers and debug lines, in their vertex colours times
// _Color.

uniform vec4 _Color;

#ifdef VERTEX
out vec4 v_Color;
void main() {
    v_Color = a_Color * _Color;
    gl_Position = objectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
in vec4 v_Color;
void main() { o_Color = v_Color; }
#endif
