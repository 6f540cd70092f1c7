#version 440
// Paints the source in `color`, keeping its shape: each pixel keeps its opacity and takes the colour, blended over
// its own by the colour's opacity (an opaque colour replaces it). The texture and `color` are premultiplied.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
	mat4 qt_Matrix;
	float qt_Opacity;
	vec4 color;
};
layout(binding = 1) uniform sampler2D source;

void main() {
	vec4 pixel = texture(source, qt_TexCoord0);
	vec3 own = pixel.rgb / max(pixel.a, 1.0 / 256.0);
	vec3 paint = color.rgb / max(color.a, 1.0 / 256.0);
	fragColor = vec4(mix(own, paint, color.a) * pixel.a, pixel.a) * qt_Opacity;
}
