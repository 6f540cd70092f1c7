// A loadable library standing for a downloaded codec in the codec installation tests.
extern "C" int test_codec_version() {
	return 1;
}
