# Turns the measurements of bench/run.sh into the benchmark's tables.
#
# Input, one line per run:  layout size-MB run round input-bytes seconds peak-RSS-KiB
# where run is pugixml-doc, pugixml-doc-huge, Kelppack, Kelpdump,
# pugixml-back or pugixml-back-huge, and round 0 is the warm-up, which is not
# counted. Per document and run it prints the minimum and the median wall
# time, the throughput (input MB per minimum second, 1 MB being 10^6 bytes)
# and the peak RSS (the largest of the counted rounds); then the targets,
# each with PASS or FAIL, judged on the minimum times (interference only
# ever slows a run down) and against pugixml on huge pages, pugixml at its
# best. The targets are set for the largest document of each layout; the
# ratios of smaller ones are shown for information only, marked "info", and
# smaller documents serve the linearity check.

function sorted(key, v,    n, i, j, tmp) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = seconds[key, i]
    for (i = 2; i <= n; i++) {
        tmp = v[i]
        for (j = i - 1; j >= 1 && v[j] > tmp; j--) v[j + 1] = v[j]
        v[j + 1] = tmp
    }
    return n
}

function median(key,    n, v) {
    n = sorted(key, v)
    if (n % 2 == 1) return v[(n + 1) / 2]
    return (v[n / 2] + v[n / 2 + 1]) / 2
}

function minimum(key,    v) {
    sorted(key, v)
    return v[1]
}

function verdict(ok) {
    if (ok) { passed++; return "PASS" }
    failed++
    return "FAIL"
}

function target(document, what, value, limit, ok) {
    printf "%-18s %-48s %10s %12s   %s\n", document, what, value, limit, verdict(ok)
}

# A target's line for document d: judged only for the largest document of
# its layout.
function documentTarget(d, label, what, value, limit, ok) {
    if (documents[d] == largest[layoutOf[documents[d]]]) {
        target(label, what, value, limit, ok)
    } else {
        printf "%-18s %-48s %10s %12s   %s\n", label, what, value, limit, "info"
    }
}

# A ratio of minimum times against its limit, when both runs were measured.
function timeTarget(d, label, what, run, baseline, limit) {
    if (!((run in minimumOf) && (baseline in minimumOf) && minimumOf[baseline] > 0)) return
    ratio = minimumOf[run] / minimumOf[baseline]
    documentTarget(d, label, what, sprintf("%.2f", ratio), sprintf("<= %.2f", limit), ratio <= limit)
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
    runCount = split("pugixml-doc pugixml-doc-huge Kelppack Kelpdump pugixml-back pugixml-back-huge", runs, " ")
    runTitle["pugixml-doc"] = "pugixml alone, document"
    runTitle["pugixml-doc-huge"] = "pugixml, huge pages, document"
    runTitle["Kelppack"] = "Kelppack, document -> .cs"
    runTitle["Kelpdump"] = "Kelpdump, .cs -> .back.xml"
    runTitle["pugixml-back"] = "pugixml alone, Kelpdump output"
    runTitle["pugixml-back-huge"] = "pugixml, huge pages, its output"

    printf "%-18s %-32s %9s %7s %9s %9s %9s %13s\n", "document", "run", "input MB", "rounds", "min s", "median s",
        "MB/s", "peak RSS MiB"
    for (d = 1; d <= documentCount; d++) {
        document = documents[d]
        for (r = 1; r <= runCount; r++) {
            key = document SUBSEP runs[r]
            if (!(key in count)) continue
            m = minimum(key)
            minimumOf[key] = m
            medianOf[key] = median(key)
            printf "%-18s %-32s %9.1f %7d %9.4f %9.4f %9.1f %13.1f\n", (r == 1 ? document : ""), runTitle[runs[r]],
                inputBytes[key] / 1e6, count[key], m, medianOf[key], (m > 0 ? inputBytes[key] / 1e6 / m : 0),
                peakKiB[key] / 1024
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
    printf "%-18s %-48s %10s %12s   %s\n", "document", "target (minimum times)", "measured", "limit", "result"
    for (d = 1; d <= documentCount; d++) {
        document = documents[d]
        pugiDoc = document SUBSEP "pugixml-doc-huge"
        pack = document SUBSEP "Kelppack"
        dump = document SUBSEP "Kelpdump"
        timeTarget(d, document, "Kelppack time / pugixml huge pages (document)", pack, pugiDoc, 1.5)
        timeTarget(d, "", "Kelpdump time / pugixml huge pages (its output)", dump, document SUBSEP "pugixml-back-huge", 1.0)
        if ((pack in peakKiB) && (pugiDoc in peakKiB) && peakKiB[pugiDoc] > 0) {
            ratio = peakKiB[pack] / peakKiB[pugiDoc]
            documentTarget(d, "", "Kelppack peak RSS / pugixml huge pages peak RSS", sprintf("%.2f", ratio), "<= 1.10",
                ratio <= 1.1)
        }
        if (dump in peakKiB) {
            limitMiB = inputBytes[dump] / 1048576 + 32
            rssMiB = peakKiB[dump] / 1024
            documentTarget(d, "", "Kelpdump peak RSS MiB <= input + 32 MiB", sprintf("%.1f", rssMiB),
                sprintf("<= %.1f", limitMiB), rssMiB <= limitMiB)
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
            if (!(smallKey in minimumOf) || !(largeKey in minimumOf) || minimumOf[smallKey] <= 0) continue
            ratio = minimumOf[largeKey] / minimumOf[smallKey]
            limit = 1.1 * inputBytes[largeKey] / inputBytes[smallKey]
            target((t == 1 ? layout : ""), sprintf("%s time(%sMB) / time(%sMB)", tools[t], sizeOf[large], sizeOf[small]),
                sprintf("%.2f", ratio), sprintf("<= %.2f", limit), ratio <= limit)
        }
    }
    print ""
    if (failed == 0) printf "All %d targets met.\n", passed
    else printf "%d of %d targets missed.\n", failed, passed + failed
}
