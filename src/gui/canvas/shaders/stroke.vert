#version 440

layout(location = 0) in vec2 segA;
layout(location = 1) in vec2 segB;
layout(location = 2) in float endSel;
layout(location = 3) in float side;
layout(location = 4) in float arc;

layout(location = 0) out float vArc;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} ubuf;

vec2 toScreen(vec4 clip)
{
    return (clip.xy / clip.w * 0.5 + 0.5) * ubuf.viewportPx;
}

vec2 perpendicular(vec2 sA, vec2 sB)
{
    vec2 d = sB - sA;
    float len = length(d);
    vec2 dir = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    return vec2(-dir.y, dir.x);
}

void main()
{
    vec2 sA = toScreen(ubuf.mvp * vec4(segA, 0.0, 1.0));
    vec2 sB = toScreen(ubuf.mvp * vec4(segB, 0.0, 1.0));
    vec2 base = sA + (sB - sA) * endSel;
    vec2 s = base + perpendicular(sA, sB) * side * ubuf.halfWidthPx;
    gl_Position = vec4(s / ubuf.viewportPx * 2.0 - 1.0, 0.0, 1.0);
    vArc = arc * ubuf.zoom;
}
