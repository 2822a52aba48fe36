#version 440

layout(location = 0) in vec2 pos;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} ubuf;

void main()
{
    gl_Position = ubuf.mvp * vec4(pos, 0.0, 1.0);
}
