#version 440

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} ubuf;

void main()
{
    fragColor = vec4(ubuf.color.rgb * ubuf.color.a, ubuf.color.a);
}
