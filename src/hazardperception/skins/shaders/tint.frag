#version 440
// The alert's tint over the application: to grey by luminance, then 150 of 255 darker.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float grey = dot(rgb, vec3(0.3086, 0.6094, 0.082));
    float dark = max(grey - 150.0 / 255.0, 0.0);
    fragColor = vec4(vec3(dark) * c.a, c.a) * qt_Opacity;
}
