#version 440

layout(location = 0) in vec3 posDepth;
layout(location = 1) in vec4 vcolor;

layout(location = 0) out vec4 vColor;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} ubuf;

layout(binding = 2) uniform sampler2D depthTable;

float depthTexel(int t)
{
    return texelFetch(depthTable, ivec2(t % 4096, t / 4096), 0).r;
}

void main()
{
    vec4 p = ubuf.mvp * vec4(posDepth.xy, 0.0, 1.0);
    float d = posDepth.z;
    if (d < 0.0)
        d = depthTexel((int(-d + 0.5) - 1) * 2 + 1);
    gl_Position = vec4(p.x, p.y, d * p.w, p.w);
    vColor = vcolor;
}
