"""The table of scripts/bench: the medians of the benchmark programs' JSON output
paired by workload ("<workload>/programa" and "<workload>/bruto") and held to the
targets of benchmarks/alvos.tsv."""

import json
import sys

PARA_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# Memory figures a benchmark reports as counters, in MB, and their limits.
MEMORIA = {"pico_mb": ("pico residente", 150.0), "crescimento_mb": ("crescimento em 100 ciclos", 5.0)}


def alvos(caminho):
    lidos = {}
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            linha = linha.rstrip("\n")
            if not linha or linha.startswith("#"):
                continue
            carga, alvo = linha.split("\t")[:2]
            lidos[carga] = alvo
    return lidos


def medianas(arquivos, memoria):
    """{workload: {"programa": ms, "bruto": ms}} from the median aggregates; the memory
    counters go into memoria as {workload: {counter: MB}}."""
    cargas = {}
    for arquivo in arquivos:
        try:
            with open(arquivo, encoding="utf-8") as f:
                dados = json.load(f)
        except (OSError, ValueError):
            continue
        for b in dados.get("benchmarks", []):
            if b.get("run_type") != "aggregate" or b.get("aggregate_name") != "median":
                continue
            # "<workload>/<side>", with what the library appends ("/iterations:3",
            # "/manual_time") after it.
            partes = b.get("run_name", b["name"]).split("/")
            lados = [i for i, p in enumerate(partes) if p in ("programa", "bruto")]
            if not lados:
                continue
            carga, lado = "/".join(partes[:lados[0]]), partes[lados[0]]
            cargas.setdefault(carga, {})[lado] = b["real_time"] * PARA_MS[b.get("time_unit", "ns")]
            for contador in MEMORIA:
                if contador in b:
                    memoria.setdefault(carga, {})[contador] = b[contador]
    return cargas


def julga(alvo, programa, razao):
    if not alvo or alvo == "-":
        return "-"
    if "," in alvo:
        # Several targets ("20ms,2x"): the workload holds when every one of them holds.
        juizos = [julga(a.strip(), programa, razao) for a in alvo.split(",")]
        for j in ("NÃO", "?", "-"):
            if j in juizos:
                return j
        return "sim"
    if alvo.endswith("x"):
        return "-" if razao is None else ("sim" if razao <= float(alvo[:-1]) else "NÃO")
    if alvo.endswith("ms"):
        return "-" if programa is None else ("sim" if programa < float(alvo[:-2]) else "NÃO")
    return "?"


def main():
    lista = alvos(sys.argv[1])
    memoria = {}
    cargas = medianas(sys.argv[2:], memoria)
    linhas = [("carga", "programa (ms)", "bruto (ms)", "razão", "alvo", "cumpre?")]
    for carga in sorted(set(cargas) | set(lista)):
        m = cargas.get(carga, {})
        p, b = m.get("programa"), m.get("bruto")
        alvo = lista.get(carga, "-")
        if p is None and b is None:
            linhas.append((carga, "não medido", "", "", alvo, "-"))
            continue
        razao = p / b if p is not None and b else None
        linhas.append((carga, "-" if p is None else f"{p:.3f}", "-" if b is None else f"{b:.3f}",
                       "-" if razao is None else f"{razao:.2f}x", alvo, julga(alvo, p, razao)))
    larguras = [max(len(l[i]) for l in linhas) for i in range(len(linhas[0]))]
    for i, l in enumerate(linhas):
        print("  ".join(c.ljust(w) if k == 0 else c.rjust(w) for k, (c, w) in enumerate(zip(l, larguras))).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in larguras))
    if memoria:
        print()
        for carga in sorted(memoria):
            for contador, valor in sorted(memoria[carga].items()):
                nome, limite = MEMORIA[contador]
                print(f"memória  {carga}: {nome} {valor:.1f} MB, alvo abaixo de {limite:.0f} MB: "
                      f"{'sim' if valor < limite else 'NÃO'}")


if __name__ == "__main__":
    main()
