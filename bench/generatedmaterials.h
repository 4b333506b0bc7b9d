#pragma once

// The generated materials of the browse and editor benchmarks: count materials spread
// over groups 1..groupCount, each with two fields, a page of about 4 KB (fillerLength
// characters of text) showing two of the pictures pic0.png..pic3.png, property values for
// properties 0..7 and costs for sizes 0..7.

#include "material.h"
#include "materiallist.h"

#include <QString>

#include <memory>

inline TMaterialList generatedMaterials(int count, int groupCount, int fillerLength = 3800)
{
    const QString filler = QString(fillerLength, QLatin1Char('w'));
    TMaterialList materials;
    for (int m = 0; m < count; ++m) {
        auto material = std::make_unique<TXMaterial>();
        material->Name = QStringLiteral("Material %1").arg(m);
        material->GroupID = 1 + m % groupCount;
        material->Available = m % 7 != 0;
        material->Field1Name = QStringLiteral("Origin");
        material->Field1Value = QStringLiteral("Somewhere");
        material->InfoPage = QStringLiteral("<html><body><h1>%1</h1><img src=\"pic%2.png\">"
                                            "<p>%3</p><img src=\"pic%4.png\"></body></html>")
                                 .arg(material->Name).arg(m % 4).arg(filler).arg((m + 1) % 4);
        for (int p = 0; p < 8; ++p)
            material->Props.append({p, 1 + p % 3, p});
        for (int s = 0; s < 8; ++s)
            material->Sizes.append({s, 100 + 37 * s + m % 50, s});
        const QString name = material->Name;
        materials.Add(name, std::move(material));
    }
    return materials;
}
