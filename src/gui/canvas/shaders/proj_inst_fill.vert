#version 440

layout(location = 0) in vec3 localPos;
layout(location = 1) in vec4 i_xf;
layout(location = 2) in vec4 i_zp;
layout(location = 3) in vec4 i_band;
layout(location = 4) in vec4 i_shade;
layout(location = 5) in vec4 i_w;
layout(location = 6) in vec4 i_faceColor;
layout(location = 7) in vec4 i_strokeColor;

layout(location = 0) out vec4 vColor;

layout(std140, binding = 0) uniform Ubuf {
    mat4 mvp;
    vec4 color;
    vec2 viewportPx;
    float halfWidthPx;
    float zoom;
} ubuf;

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
    vec2 world = placeWorld(localPos, i_xf);
    float height = localPos.z + i_zp.x;
    vec4 p = ubuf.mvp * vec4(world, 0.0, 1.0);
    gl_Position = vec4(p.x, p.y, depthFor(height, 0.0, i_zp, i_band, i_shade) * p.w, p.w);
    float shade = 1.0;
    if (i_shade.z > 0.0) {
        float t = (height - i_shade.y) * i_shade.z;
        shade = 1.0 - i_shade.w * (1.0 - t);
    }
    vColor = vec4(i_faceColor.rgb * shade, i_faceColor.a);
}
