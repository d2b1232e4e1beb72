#include "Form/MarkFileOpen.h"

#include <QDir>
#include <QFileInfo>

#include "Engine/File/SndFileType.h"

namespace {

// The path without its extension ("/a/b.xk3" gives "/a/b").
QString WithoutExtension(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.path()).filePath(info.completeBaseName());
}

}  // namespace

QString SoundBesideMarkFile(const QString& markPath) {
    const QString base = WithoutExtension(markPath);
    const SupportFormats& types = GetSupportFormats();
    for (int t = 0; t < types.Count(); ++t) {
        const SndFileType* type = types.At(t);
        for (int e = 0; type != nullptr && e < type->GetExtensionCount(); ++e) {
            const QString extension = QString::fromLatin1(type->GetExtension(e));
            for (const QString& spelling : {extension, extension.toUpper()}) {
                const QString candidate = base + "." + spelling;
                if (QFileInfo(candidate).isFile())
                    return candidate;
            }
        }
    }
    return {};
}

MarkFileOpenPlan PlanMarkFileOpen(const QString& markPath, bool editorOpen) {
    MarkFileOpenPlan plan;
    if (editorOpen) {
        plan.importMarks = true;
        return plan;
    }
    plan.sound = SoundBesideMarkFile(markPath);
    // The sound's own ".xk3" comes with it; anything else is imported after.
    const QString companion = WithoutExtension(plan.sound) + ".xk3";
    plan.importMarks = !plan.sound.isEmpty() && QFileInfo(markPath) != QFileInfo(companion);
    return plan;
}
