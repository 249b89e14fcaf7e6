// "hoverweb/Vertex Color": line renderers and debug lines, in their vertex colours times
// _Color.

uniform vec4 _Color;

#ifdef VERTEX
void main() { emitTextured(_Color); }
#endif

#ifdef FRAGMENT
void main() { o_Color = v_Color; }
#endif
