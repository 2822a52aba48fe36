#version 440

layout(location = 0) in vec3 localA;
layout(location = 1) in vec3 localB;
layout(location = 2) in float endSel;
layout(location = 3) in float side;
layout(location = 4) in float silFlag;
layout(location = 5) in vec4 i_xf;
layout(location = 6) in vec4 i_zp;
layout(location = 7) in vec4 i_band;
layout(location = 8) in vec4 i_shade;
layout(location = 9) in vec4 i_w;
layout(location = 10) in vec4 i_strokeColor;

layout(location = 0) out vec4 vColor;
layout(location = 1) out float vArc;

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

vec2 placeWorld(vec3 local, vec4 xf)
{
    return vec2(xf.x * local.x - xf.y * local.y + xf.z, xf.y * local.x + xf.x * local.y + xf.w);
}

float depthFor(float z, float extra, vec4 zp, vec4 band, vec4 shade)
{
    if (shade.x < 0.5)
        return 0.0;
    float g = zp.w > 0.5 ? 0.5 : 1.0 - (z - zp.y) * zp.z;
    float h = band.x + g * (1.0 - band.x);
    float local = clamp(h - band.y - extra, 0.0, 1.0);
    return (band.z + local) * band.w;
}

void main()
{
    vec2 sA = toScreen(ubuf.mvp * vec4(placeWorld(localA, i_xf), 0.0, 1.0));
    vec2 sB = toScreen(ubuf.mvp * vec4(placeWorld(localB, i_xf), 0.0, 1.0));
    float halfWidth = silFlag > 0.5 ? i_w.y : i_w.z;
    vec2 base = sA + (sB - sA) * endSel;
    vec2 s = base + perpendicular(sA, sB) * side * halfWidth;
    float height = (endSel > 0.5 ? localB.z : localA.z) + i_zp.x;
    float d = depthFor(height, i_w.x, i_zp, i_band, i_shade);
    gl_Position = vec4(s / ubuf.viewportPx * 2.0 - 1.0, d, 1.0);
    vColor = i_strokeColor;
    vArc = 0.0;
}
