// The circuit diagram of the components dialog and sheet: condenser, compressor, evaporator, the
// lines and a picture per component position, with the chosen component's name beside each
// picture and the model under the compressor. One painter for the window and for every output:
// the diagram is laid out in its own units (760 × 400) and scaled into the target, so a PDF or a
// printer gets it at its own resolution.
#pragma once

#include "engine/circuit_components.h"

#include <QFont>
#include <QRectF>

#include <array>
#include <string>

class QPainter;

namespace tavrel {

inline constexpr int kCircuitDiagramWidth = 760, kCircuitDiagramHeight = 400;

// What the diagram writes: the name beside each position's picture (empty: none), the model
// under the compressor and the captions of the two heat exchangers.
struct CircuitDiagramTexts {
    std::array<std::string, kCircuitPositionCount> labels;
    std::string model;
    std::string condenser = "Condenser", evaporator = "Evaporator";
};

// Where a position's picture lies, in diagram units.
QRect CircuitPictureRect(int position);
// Where a position's label lies for a text in a font (diagram units): beside or above/below its
// picture, as wide as the text needs, kept inside the diagram.
QRectF CircuitLabelRect(int position, const std::string& text, const QFont& font);
// Where the model's name lies under the compressor, as wide as it needs.
QRectF CircuitModelRect(const std::string& text, const QFont& font);
// The font of the diagram's texts (pixel size 12 in diagram units).
QFont CircuitDiagramFont(const std::string& family = {});

// Paints the diagram scaled into `target` keeping its proportions (centred). With `withTexts`
// the labels and the model are painted too (outputs); the window shows its own labels.
void PaintCircuitDiagram(QPainter& painter, const QRectF& target, const CircuitDiagramTexts& texts, bool withTexts,
                         const std::string& fontFamily = {});

}  // namespace tavrel
