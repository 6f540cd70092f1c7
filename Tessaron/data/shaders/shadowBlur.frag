#version 440
// One pass of a separable Gaussian blur of the source's alpha: 33 taps `delta` apart in texture coordinates (a sigma
// of eight taps), the result painted in the premultiplied colour `paint`. Two passes, across then down, make a soft
// shadow.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
	mat4 qt_Matrix;
	float qt_Opacity;
	vec2 delta;
	vec4 paint;
};
layout(binding = 1) uniform sampler2D source;

void main() {
	float alpha = 0.0;
	float total = 0.0;
	for (int i = -16; i <= 16; ++i) {
		float weight = exp(-float(i * i) / 128.0);
		alpha += texture(source, qt_TexCoord0 + float(i) * delta).a * weight;
		total += weight;
	}
	fragColor = paint * (alpha / total) * qt_Opacity;
}
