#pragma once

#include <QtGlobal>

#include <optional>

class TXMaterial;

// The material and the stock size that the user has selected in the browse lists.
class MaterialSelection
{
public:
    virtual ~MaterialSelection() = default;

    // The selected material; null when none is selected.
    virtual TXMaterial *SelectedMaterial() const = 0;
    // The ID of the selected stock size; none when no size is selected.
    virtual std::optional<qint32> selectedSizeId() const = 0;
};
