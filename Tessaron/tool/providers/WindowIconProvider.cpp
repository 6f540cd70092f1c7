/*
 * Supplies only the two steps that the inherited requestImage calls: fetching the icon and
 * choosing smooth scaling.
 */
#include "WindowIconProvider.hpp"

#include "tool/native/DesktopTools.hpp"

const QString WindowIconProvider::ProviderId = QStringLiteral("window_icon");

QImage WindowIconProvider::grab(void *window) const {
	return DesktopTools::getWindowIcon(window);
}

Qt::TransformationMode WindowIconProvider::transformation() const {
	return Qt::SmoothTransformation;
}
