#!/bin/sh
# Prints every place where a library logs outside its own categories, and
# fails when there is one: a logging category defined anywhere but in a log
# unit (*Log.cpp) or declared anywhere but in a log header (*Log.h), and a
# message through Qt's default category (qDebug, qInfo, qWarning,
# qCritical). Tests, tools and benchmarks are not checked.
# Run from another folder with LUMIVOX_LOGGING_ROOT set to check a copy.
root=${LUMIVOX_LOGGING_ROOT:-"$(dirname "$0")/.."}
cd "$root" || exit 2
status=0
files=$(find core platform graphics ui project programshell slideshow wizard menu -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# shellcheck disable=SC2086
if grep -Hn 'Q_LOGGING_CATEGORY *(' $files | grep -v '^[^:]*Log\.cpp:'; then status=1; fi
# shellcheck disable=SC2086
if grep -Hn 'Q_DECLARE_LOGGING_CATEGORY *(' $files | grep -v '^[^:]*Log\.h:'; then status=1; fi
# shellcheck disable=SC2086
if grep -HnE '(^|[^A-Za-z0-9_:.])q(Debug|Info|Warning|Critical) *\(' $files; then status=1; fi
exit $status
