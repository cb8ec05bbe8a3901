#pragma once
// Failures the database engine told in its own words (English): the description is the
// engine's text, not the layer's. The layer throws them as these kinds, which are still
// Erro and TransacaoDesfeita to every caller; the shell's messages tell them to a user
// in the catalogue's words instead.

#include "erro.h"

namespace db {

// The mark of a failure whose description is the engine's own text.
class TextoDoMotor {
public:
    virtual ~TextoDoMotor() = default;
};

class ErroDoMotor : public Erro, public TextoDoMotor {
public:
    using Erro::Erro;
};

class TransacaoDesfeitaDoMotor : public TransacaoDesfeita, public TextoDoMotor {
public:
    using TransacaoDesfeita::TransacaoDesfeita;
};

// Whether the failure's description is the engine's own text.
inline bool EDoMotor(const Erro& erro) {
    return dynamic_cast<const TextoDoMotor*>(&erro) != nullptr;
}

} // namespace db
