/* A library in the plug-in folder that carries no codec (as a downloaded video codec library would). */
__attribute__((visibility("default"))) int not_a_codec_version(void) {
	return 1;
}
