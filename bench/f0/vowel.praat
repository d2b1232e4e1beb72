# Writes a synthetic vowel with a known F0 contour: a PitchTier gliding from
# f0start to f0end, its pulses through phonation, filtered by a FormantGrid.
form Synthetic vowel
    sentence out vowel.wav
    positive fs 11025
    positive duration 1.0
    positive f0start 110
    positive f0end 220
    positive f1 700
    positive f2 1220
    positive peak 0.5
endform
Create PitchTier: "pitch", 0, duration
Add point: 0, f0start
Add point: duration, f0end
To PointProcess
To Sound (phonation): fs, 1.0, 0.05, 0.7, 0.03, 3.0, 4.0
sound = selected ("Sound")
Create FormantGrid: "vowel", 0, duration, 5, 550, 1100, 60, 50
Remove formant points between: 1, 0, duration
Add formant point: 1, 0, f1
Remove formant points between: 2, 0, duration
Add formant point: 2, 0, f2
grid = selected ("FormantGrid")
selectObject: sound, grid
Filter
Scale peak: peak
Save as WAV file: out$
