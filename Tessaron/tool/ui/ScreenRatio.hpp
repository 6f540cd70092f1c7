// The interface's screen ratio as the style last reported it (AppCpp.setScreenRatio), for native drawing code
// such as DashRectangle. 1.0 until the first report.
#pragma once

class ScreenRatio {
public:
	static float get();
	static void set(float ratio);
};
