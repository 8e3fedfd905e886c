#pragma once

// The string table of the authoring program and its menu project. Every
// German text that they show or write stands here once.
namespace lumivox::WizardStrings {

} // namespace lumivox::WizardStrings
