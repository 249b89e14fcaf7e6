// "Unlit/Color": one flat colour, _Color.

uniform vec4 _Color;

#ifdef VERTEX
void main() { gl_Position = objectToClip(a_Position); }
#endif

#ifdef FRAGMENT
void main() { o_Color = _Color; }
#endif
