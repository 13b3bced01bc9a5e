// The adapter's texts follow the tool's language through the program's two
// catalogues, built into this library: Chinese for the two Chinese ids,
// English for every other.
#include "hwbridge/UIPlus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace {

constexpr int32_t kChinese = 1;
constexpr int32_t kChineseTraditional = 2;

// The catalogue installed last; it goes with the application.
QPointer<QTranslator> g_translator;

} // namespace

void UIPlus_LanguageChanged(int32_t languageId)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const bool chinese = languageId == kChinese || languageId == kChineseTraditional;
    auto* translator = new QTranslator(app);
    if (!translator->load(chinese ? QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")
                                  : QStringLiteral(":/language/VelmoraTQ_en_CN.qm"))) {
        delete translator;
        return;
    }
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
    }
    g_translator = translator;
    QCoreApplication::installTranslator(translator);
}
