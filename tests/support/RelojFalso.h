#pragma once

#include "TickCount.h"

#include <cstdint>

// A tick counter the test moves by hand; installed for the life of the object.
class RelojFalso {
public:
    explicit RelojFalso(uint32_t start = 1000000)
    {
        Ahora() = start;
        SetTickSource(&Leer);
    }
    ~RelojFalso() { SetTickSource(nullptr); }
    RelojFalso(const RelojFalso&) = delete;
    RelojFalso& operator=(const RelojFalso&) = delete;

    void Avanzar(uint32_t ms) { Ahora() += ms; }
    void Fijar(uint32_t tick) { Ahora() = tick; }
    uint32_t Valor() const { return Ahora(); }

private:
    static uint32_t& Ahora()
    {
        static uint32_t now = 0;
        return now;
    }
    static uint32_t Leer() { return Ahora(); }
};
