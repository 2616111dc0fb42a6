#include "info/web/webengineglcontext.h"

#include "info/web/webengineavailability.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QStringList>

#include <utility>

// The engine makes its context unless one is shared already (Qt's global
// share context): one not made yet stands in for it until it is needed.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

QOpenGLContext *g_heldBack = nullptr;

// The platform the application object will take: the -platform argument,
// else QT_QPA_PLATFORM.
QString platformOf(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("-platform"));
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

} // namespace

namespace WebEngineGlContext {

bool holdBackUnlessComposed(int argc, char **argv)
{
    if (g_heldBack || qt_gl_global_share_context())
        return g_heldBack != nullptr;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString platform = platformOf(arguments).section(QLatin1Char(':'), 0, 0);
    const bool windowless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (!windowless && WebEngineAvailability::canRun(WebEngineAvailability::current(arguments)))
        return false;
    g_heldBack = new QOpenGLContext;
    qt_gl_set_global_share_context(g_heldBack);
    return true;
}

void ensureMade()
{
    if (!g_heldBack)
        return;
    // As the engine makes it.
    static QOpenGLContext *made = nullptr;
    made = std::exchange(g_heldBack, nullptr);
    made->setFormat(QSurfaceFormat::defaultFormat());
    made->create();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Goes with the application object, as the engine's own does.
    qAddPostRoutine([] {
        if (qt_gl_global_share_context() == made)
            qt_gl_set_global_share_context(nullptr);
        delete made;
        made = nullptr;
    });
}

} // namespace WebEngineGlContext
