#version 440

layout(location = 0) out vec4 fragColor;

void main()
{
    fragColor = vec4(0.0);
}
