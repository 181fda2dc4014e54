# Turns the measurements of bench/run.sh into the benchmark's tables.
#
# Input, one line per run:  layout size-MB run round input-bytes seconds peak-RSS-KiB
# where run is pugixml-doc, Kelppack, Kelpdump or pugixml-back and round 0
# is the warm-up, which is not counted. Per document and run it prints the
# median wall time, the throughput (input MB per median second, 1 MB being
# 10^6 bytes) and the peak RSS (the largest of the counted rounds); then the
# targets, each with PASS or FAIL. The targets are set for the largest
# document of each layout; the ratios of smaller ones are shown for
# information only, marked "info", and smaller documents serve the
# linearity check.

function median(key,    n, i, j, v, tmp) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = seconds[key, i]
    for (i = 2; i <= n; i++) {
        tmp = v[i]
        for (j = i - 1; j >= 1 && v[j] > tmp; j--) v[j + 1] = v[j]
        v[j + 1] = tmp
    }
    if (n % 2 == 1) return v[(n + 1) / 2]
    return (v[n / 2] + v[n / 2 + 1]) / 2
}

function verdict(ok) {
    if (ok) { passed++; return "PASS" }
    failed++
    return "FAIL"
}

function target(document, what, value, limit, ok) {
    printf "%-18s %-44s %10s %12s   %s\n", document, what, value, limit, verdict(ok)
}

# A target's line for document d: judged only for the largest document of
# its layout.
function documentTarget(d, label, what, value, limit, ok) {
    if (documents[d] == largest[layoutOf[documents[d]]]) {
        target(label, what, value, limit, ok)
    } else {
        printf "%-18s %-44s %10s %12s   %s\n", label, what, value, limit, "info"
    }
}

$4 != 0 {
    document = $1 "-" $2 "MB"
    if (!(document in seen)) {
        seen[document] = 1
        documents[++documentCount] = document
        layoutOf[document] = $1
        sizeOf[document] = $2 + 0
    }
    key = document SUBSEP $3
    count[key]++
    seconds[key, count[key]] = $6 + 0
    inputBytes[key] = $5 + 0
    if ($7 + 0 > peakKiB[key]) peakKiB[key] = $7 + 0
}

END {
    if (documentCount == 0) { print "no measurements"; exit 1 }
    runCount = split("pugixml-doc Kelppack Kelpdump pugixml-back", runs, " ")
    runTitle["pugixml-doc"] = "pugixml alone, document"
    runTitle["Kelppack"] = "Kelppack, document -> .cs"
    runTitle["Kelpdump"] = "Kelpdump, .cs -> .back.xml"
    runTitle["pugixml-back"] = "pugixml alone, Kelpdump output"

    printf "%-18s %-32s %9s %7s %10s %9s %13s\n", "document", "run", "input MB", "rounds", "median s", "MB/s", "peak RSS MiB"
    for (d = 1; d <= documentCount; d++) {
        document = documents[d]
        for (r = 1; r <= runCount; r++) {
            key = document SUBSEP runs[r]
            if (!(key in count)) continue
            m = median(key)
            medianOf[key] = m
            printf "%-18s %-32s %9.1f %7d %10.4f %9.1f %13.1f\n", (r == 1 ? document : ""), runTitle[runs[r]],
                inputBytes[key] / 1e6, count[key], m, (m > 0 ? inputBytes[key] / 1e6 / m : 0), peakKiB[key] / 1024
        }
    }

    for (d = 1; d <= documentCount; d++) {
        document = documents[d]
        layout = layoutOf[document]
        if (!(layout in smallest) || sizeOf[document] < sizeOf[smallest[layout]]) smallest[layout] = document
        if (!(layout in largest) || sizeOf[document] > sizeOf[largest[layout]]) largest[layout] = document
        if (!(layout in layoutSeen)) { layoutSeen[layout] = 1; layouts[++layoutCount] = layout }
    }

    print ""
    printf "%-18s %-44s %10s %12s   %s\n", "document", "target", "measured", "limit", "result"
    for (d = 1; d <= documentCount; d++) {
        document = documents[d]
        pugiDoc = document SUBSEP "pugixml-doc"
        pack = document SUBSEP "Kelppack"
        dump = document SUBSEP "Kelpdump"
        pugiBack = document SUBSEP "pugixml-back"
        if ((pack in medianOf) && (pugiDoc in medianOf) && medianOf[pugiDoc] > 0) {
            ratio = medianOf[pack] / medianOf[pugiDoc]
            documentTarget(d, document, "Kelppack time / pugixml time (document)", sprintf("%.2f", ratio), "<= 1.50", ratio <= 1.5)
        }
        if ((dump in medianOf) && (pugiBack in medianOf) && medianOf[pugiBack] > 0) {
            ratio = medianOf[dump] / medianOf[pugiBack]
            documentTarget(d, "", "Kelpdump time / pugixml time (its output)", sprintf("%.2f", ratio), "<= 1.00", ratio <= 1.0)
        }
        if ((pack in peakKiB) && (pugiDoc in peakKiB) && peakKiB[pugiDoc] > 0) {
            ratio = peakKiB[pack] / peakKiB[pugiDoc]
            documentTarget(d, "", "Kelppack peak RSS / pugixml peak RSS", sprintf("%.2f", ratio), "<= 1.30", ratio <= 1.3)
        }
        if (dump in peakKiB) {
            limitMiB = inputBytes[dump] / 1048576 + 32
            rssMiB = peakKiB[dump] / 1024
            documentTarget(d, "", "Kelpdump peak RSS MiB <= input + 32 MiB", sprintf("%.1f", rssMiB), sprintf("<= %.1f", limitMiB),
                rssMiB <= limitMiB)
        }
    }

    # Linearity: per layout, the largest document against the smallest. The
    # limit is 1.1 times the ratio of the input sizes (11 for ten times the
    # input).
    for (l = 1; l <= layoutCount; l++) {
        layout = layouts[l]
        small = smallest[layout]
        large = largest[layout]
        if (small == large) continue
        split("Kelppack Kelpdump", tools, " ")
        for (t = 1; t <= 2; t++) {
            smallKey = small SUBSEP tools[t]
            largeKey = large SUBSEP tools[t]
            if (!(smallKey in medianOf) || !(largeKey in medianOf) || medianOf[smallKey] <= 0) continue
            ratio = medianOf[largeKey] / medianOf[smallKey]
            limit = 1.1 * inputBytes[largeKey] / inputBytes[smallKey]
            target((t == 1 ? layout : ""), sprintf("%s time(%sMB) / time(%sMB)", tools[t], sizeOf[large], sizeOf[small]),
                sprintf("%.2f", ratio), sprintf("<= %.2f", limit), ratio <= limit)
        }
    }
    print ""
    if (failed == 0) printf "All %d targets met.\n", passed
    else printf "%d of %d targets missed.\n", failed, passed + failed
}
