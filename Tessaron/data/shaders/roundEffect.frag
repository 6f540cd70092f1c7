#version 440
// Clips the picture to a rounded rectangle of the item's size, with soft edges and a thin grey rim outside them.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
	mat4 qt_Matrix;
	float qt_Opacity;
	float width;
	float height;
	float radius;
	float edgeSoftness;
	float shadowSoftness;
};
layout(binding = 1) uniform sampler2D src;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r) {
	return length(max(abs(p) - halfSize + vec2(r), vec2(0.0))) - r;
}

void main() {
	vec2 size = vec2(width, height);
	vec2 p = (qt_TexCoord0 - vec2(0.5)) * size;
	float d = roundedBoxDistance(p, size / 2.0 - vec2(1.0), radius);
	float alpha = max(1.0 - smoothstep(-edgeSoftness, 2.0 * edgeSoftness, d), 0.0);
	vec4 picture = mix(vec4(0.0), vec4(texture(src, qt_TexCoord0).rgb, alpha), alpha);
	float d2 = roundedBoxDistance(p, size / 2.0, radius);
	float shadowAlpha = 1.0 - smoothstep(-1.0, shadowSoftness, d2);
	fragColor = mix(picture, vec4(0.4, 0.4, 0.4, 1.0), shadowAlpha - alpha) * qt_Opacity;
}
