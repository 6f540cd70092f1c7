/*
 * Construction only hands the parent to Utils; nothing else is set up.
 */
#include "core/utils/AppUtils.hpp"

AppUtils::AppUtils(QObject *parent) : Utils(parent) {}
