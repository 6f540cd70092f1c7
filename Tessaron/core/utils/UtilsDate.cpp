// AppUtils: dates as the interface shows them in the application's language, which the application object holds.
#include "core/utils/AppUtils.hpp"

#include "core/App.hpp"

QString AppUtils::formatDate(const QDateTime &date, bool includeTime, bool includeDateIfToday, const QString &format) {
	auto app = App::getInstance();
	return Utils::formatDate(date, app ? app->getLocale() : QLocale(), includeTime, includeDateIfToday, format);
}
